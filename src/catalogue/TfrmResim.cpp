/*
 * Shows every stored picture of one product on its own tab, and lets the user step through the
 * grid it was opened from. PictureView decodes one picture. It keeps either a still pixmap or a
 * running QMovie, and paints whichever it holds at natural size or scaled to fit. TfrmResim builds
 * its widgets in the constructor but queries the pictures only on its first show. LoadPictures
 * rebuilds the tabs from scratch each time from the code in edtKod. step moves the source grid's
 * current row, copies that row's code and name into the fields, then reloads.
 */
#include "catalogue/TfrmResim.h"

#include "catalogue/SearchSql.h"
#include "core/BayiError.h"
#include "db/Db.h"
#include "widgets/DataGrid.h"
#include "widgets/ModalDialogs.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

PictureView::PictureView(QWidget *parent) : QWidget(parent)
{
    // A click toggles fitting, so the context menu is turned off, and the cursor shows the view is
    // clickable.
    setContextMenuPolicy(Qt::NoContextMenu);
    setCursor(Qt::PointingHandCursor);
}

bool PictureView::load(const QByteArray &data, const QString &type)
{
    // The type text is trimmed and upper-cased before lookup, so " png" and "Png" both select PNG.
    // A type not in this map returns true with nothing loaded, which leaves the view empty rather
    // than failing.
    static const QHash<QString, QByteArray> formats {{QStringLiteral("BMP"), "BMP"}, {QStringLiteral("JPG"), "JPG"},
        {QStringLiteral("PNG"), "PNG"}, {QStringLiteral("GIF"), "GIF"}};
    const QByteArray format = formats.value(type.trimmed().toUpper());
    if (format.isEmpty())
        return true;
    if (format == "GIF") {
        // QMovie reads frames lazily from its device, so the bytes are copied into the m_data
        // member. The QBuffer then reads from that member and stays valid as long as the view
        // does.
        m_data = data;
        auto *buffer = new QBuffer(&m_data, this);
        buffer->open(QIODevice::ReadOnly);
        auto *movie = new QMovie(buffer, "GIF", this);
        if (!movie->isValid()) {
            delete movie;
            return false;
        }
        m_movie = movie;
        // Each new GIF frame triggers a repaint; paintEvent takes the frame from current().
        connect(m_movie, &QMovie::frameChanged, this, [this] { update(); });
        m_movie->start();
        return true;
    }
    QImage image;
    if (!image.loadFromData(data, format.constData()))
        return false;
    m_pixmap = QPixmap::fromImage(image);
    update();
    return true;
}

void PictureView::setFitted(bool on)
{
    m_fit = on;
    update();
}

QPixmap PictureView::current() const
{
    // An animated picture paints its movie's current frame; any other paints the decoded still.
    return m_movie ? m_movie->currentPixmap() : m_pixmap;
}

QSize PictureView::pictureSize() const
{
    return current().size();
}

void PictureView::paintEvent(QPaintEvent *)
{
    const QPixmap pm = current();
    if (pm.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QSize size = pm.size();
    // Fitting scales in either direction while keeping the aspect ratio. An 800x600 picture in a
    // 400x400 view becomes 400x300.
    if (m_fit)
        size.scale(this->size(), Qt::KeepAspectRatio);
    // The picture is centred. The 400x300 example is drawn at y = 50. An unfitted picture larger
    // than the view gets negative offsets and is cropped evenly on both sides.
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.drawPixmap(target, pm);
}

void PictureView::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        setFitted(!m_fit);
}

// ---------------------------------------------------------------------------

TfrmResim::TfrmResim(Db &db, const QString &sStok, const QString &sIsim, DataGrid *fquery, QWidget *parent)
    : QDialog(parent, Qt::Tool)
    , m_db(db)
    , m_list(fquery)
{
    setObjectName(QStringLiteral("frmResim"));
    setWindowTitle(QStringLiteral("Stok Resim"));
    resize(983, 654);

    edtKod = new QLineEdit(sStok, this);
    edtKod->setObjectName(QStringLiteral("edtKod"));
    edtKod->setMaximumWidth(200);
    edtIsim = new QLineEdit(sIsim, this);
    edtIsim->setObjectName(QStringLiteral("edtIsim"));
    edtIsim->setReadOnly(true);
    pageResim = new QTabWidget(this);
    pageResim->setObjectName(QStringLiteral("pageResim"));
    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnGeri = new QPushButton(QStringLiteral("<"), this);
    btnGeri->setObjectName(QStringLiteral("btnGeri"));
    btnGeri->setToolTip(QStringLiteral("Geri"));
    btnIleri = new QPushButton(QStringLiteral(">"), this);
    btnIleri->setObjectName(QStringLiteral("btnIleri"));
    btnIleri->setToolTip(QStringLiteral("İleri"));

    auto *top = new QHBoxLayout;
    top->addWidget(edtKod);
    top->addWidget(edtIsim, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnGeri);
    bottom->addWidget(btnIleri);
    bottom->addStretch();
    bottom->addWidget(btnTamam);
    auto *l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(pageResim, 1);
    l->addLayout(bottom);

    connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnGeri, &QPushButton::clicked, this, [this] { step(-1); });
    connect(btnIleri, &QPushButton::clicked, this, [this] { step(1); });
}

void TfrmResim::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // An empty tab set marks the first show, so centring and loading happen once. A product with
    // no pictures leaves no tabs, so every later show repeats both.
    if (pageResim->count() == 0) {
        centreOn(this, parentWidget() ? parentWidget()->window() : nullptr);
        LoadPictures();
    }
}

void TfrmResim::clearTabs()
{
    // removeTab does not delete the page widget, so each page is deleted here. Its PictureView
    // child goes with it.
    while (pageResim->count() > 0) {
        QWidget *page = pageResim->widget(0);
        pageResim->removeTab(0);
        delete page;
    }
}

void TfrmResim::LoadPictures()
{
    clearTabs();
    // The query takes whatever code is in edtKod at the moment. That is the code passed in, or the
    // one step() wrote.
    RecordSet rs = m_db.open(SqlStokResim, {{QStringLiteral("KOD"), edtKod->text()}});
    for (int r = 0; r < rs.recordCount(); ++r) {
        const int n = r + 1;
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("Page%1").arg(n));
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        auto *image = new PictureView(page);
        image->setObjectName(QStringLiteral("Image%1").arg(n));
        l->addWidget(image);
        pageResim->addTab(page, QStringLiteral("Resim %1").arg(n));
        // When a picture cannot be decoded, the tabs already added, including the failing one,
        // stay in place when the error is thrown.
        if (!image->load(rs.blob(r, rs.col(u"BILGI")), rs.text(r, rs.col(u"UZANTI"))))
            throw BayiError(QStringLiteral("Resim %1 açılamadı.").arg(n));
    }
    if (pageResim->count() > 0)
        pageResim->setCurrentIndex(0);
}

void TfrmResim::step(int delta)
{
    // m_list is a QPointer. If the source grid has been destroyed it reads as null, and stepping
    // does nothing.
    if (!m_list)
        return;
    const RecordSet &rs = m_list->recordSet();
    if (rs.recordCount() == 0)
        return;
    // The new row is clamped to the grid. Stepping back from row 0 stays on row 0 (clamp(-1, 0,
    // n-1) = 0) and still reloads the same product.
    const int row = std::clamp(m_list->currentRow() + delta, 0, rs.recordCount() - 1);
    m_list->setCurrentRow(row);
    // A missing column gives index -1, and the matching field is then cleared rather than read.
    const int kod = rs.columnIndex(u"stok_kodu");
    const int isim = rs.columnIndex(u"stok_adi");
    edtKod->setText(kod >= 0 ? rs.text(row, kod) : QString());
    edtIsim->setText(isim >= 0 ? rs.text(row, isim) : QString());
    LoadPictures();
}

void TfrmResim::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        m_dragging = true;
        // The offset is the cursor's position relative to the frame's top-left corner. Moving to
        // cursor minus offset keeps the grabbed point under the cursor.
        m_dragOffset = e->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QDialog::mousePressEvent(e);
}

void TfrmResim::mouseMoveEvent(QMouseEvent *e)
{
    // The window moves only while a drag has started and the left button is still held.
    if (m_dragging && (e->buttons() & Qt::LeftButton))
        move(e->globalPosition().toPoint() - m_dragOffset);
    QDialog::mouseMoveEvent(e);
}
