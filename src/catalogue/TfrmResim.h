#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>

class DataGrid;
class Db;
class QLineEdit;
class QMovie;
class QPushButton;
class QTabWidget;

// One picture on a tab: natural size or fitted to the tab, switched by a click.
// A GIF is animated.
class PictureView : public QWidget
{
    Q_OBJECT
public:
    explicit PictureView(QWidget *parent = nullptr);
    // Decodes data as the type ("BMP", "JPG", "PNG", "GIF"); any other type
    // leaves the view empty. False when the bytes cannot be decoded.
    bool load(const QByteArray &data, const QString &type);
    bool fitted() const { return m_fit; }
    void setFitted(bool on);
    bool isEmpty() const { return m_pixmap.isNull() && !m_movie; }
    bool animated() const { return m_movie != nullptr; }
    QSize pictureSize() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QPixmap current() const;

    QPixmap m_pixmap;
    QMovie *m_movie = nullptr;
    QByteArray m_data;
    bool m_fit = false;
};

// "Stok Resim": every picture of a product, one per tab; the step buttons move
// through the list it was opened from (none: they do nothing).
class TfrmResim : public QDialog
{
    Q_OBJECT
public:
    TfrmResim(
        Db &db, const QString &sStok, const QString &sIsim, DataGrid *fquery = nullptr, QWidget *parent = nullptr);

    QLineEdit *edtKod = nullptr;
    QLineEdit *edtIsim = nullptr;
    QTabWidget *pageResim = nullptr;
    QPushButton *btnTamam = nullptr;
    QPushButton *btnGeri = nullptr;
    QPushButton *btnIleri = nullptr;

    void LoadPictures();
    void step(int delta);

protected:
    void showEvent(QShowEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void clearTabs();

    Db &m_db;
    QPointer<DataGrid> m_list;
    QPoint m_dragOffset;
    bool m_dragging = false;
};
