#pragma once

#include "basket/BasketModel.h"
#include "widgets/Seams.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>

class DataGrid;
class Db;
class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TfrmSepetCariDegistirme;

// The three open-basket lookups of the shortcuts.
enum class AcikSepetRehber {
    Plasiyer, // rbPlsAcikSepet, the salesman's own customers' baskets
    Tum, // rbTumAcikSepet, every open basket
    Musteri, // rbMusteriAcikSepet, restricted by the salesman's customer restriction
};

// Content of the basket tab: the basket of the session's customer as ap_Sepet
// computes it, with ticks, totals and the line commands. Every command reopens
// the basket; nothing is cached.
class BasketPage : public QWidget, public SessionParticipant
{
    Q_OBJECT
public:
    // What the window offers the page (set by the program's composition).
    struct Hooks
    {
        // The company connection (required).
        std::function<Db &()> db;
        // Lookups; return the chosen customer code, empty when none.
        std::function<QString(AcikSepetRehber)> openBasketLookup;
        std::function<QString()> cariLookup;
        // Makes the customer the session's customer (MusteriYukle(code, 1)).
        std::function<void(const QString &cariKodu)> loadCustomer;
        // Program-disabled check on showing the tab; false: stop.
        std::function<bool()> programAktifMi;
        // Shows the move-lines dialog; unset: runModal. Tests drive the dialog through it.
        std::function<int(TfrmSepetCariDegistirme &)> runCariDegistirme;
    };

    BasketPage(const ProgramSeams &seams, QWidget *parent = nullptr);
    ~BasketPage() override;

    Hooks hooks;

    // "Tüm Sepet" chosen (false: "Kullanıcı Sepeti").
    bool scopeAll() const;
    void setScopeAll(bool all);
    // Posts the ticks changed in the grid and reopens the basket.
    void postTicks();
    // Reopens the basket (pending ticks are posted first).
    void reopen();
    // "Hızlı Sipariş": a pasted or imported list into the basket.
    void openQuickOrder();
    bool isOpen() const;
    int rowCount() const;
    // The basket as the server computed it on the last reopen.
    const BasketModel &model() const { return m_model; }
    // A total of the model by the name of its box (numBrutTutar, numIskonto,
    // numSatirIskTutar, numAraToplam, numKDV, numGenelToplam).
    double total(const QString &name) const;
    // Plain text of the order note.
    QString orderNote() const;
    // Session start: the user's columns and menu items, the session view.
    void sessionStarted() override;

    // Handlers
    void actSepetOpenExecute();
    void actSepetAltBosaltExecute();
    void chkSepetOnayClick();
    void rdoSepetClick();
    void actSepetSilExecute();
    void SattrSil1Click();
    void MiktarDeitir1Click();
    void grdSepetViewCellDblClick(int row, const QString &column);
    void mmSeciliurunleriFarkliCariyeaktarClick();
    void mnItemSepet_ExcelClick();
    void mnItemSepet_KopyalaClick();
    void ackSepetSecimExecute();
    void ackTumSepetSecimExecute();
    void ackMusteriSepetSecimExecute();
    void tabSepetShow();
    void tabSepetHide();

    QFrame *pnlCari = nullptr;
    QGroupBox *grbTumu = nullptr;
    QCheckBox *chkSepetOnay = nullptr;
    QGroupBox *rdoSepet = nullptr;
    QRadioButton *rdoKullaniciSepeti = nullptr;
    QRadioButton *rdoTumSepet = nullptr;
    DataGrid *GridSepet = nullptr;
    QMenu *ppSepet = nullptr;
    QAction *SattrSil1 = nullptr;
    QAction *MiktarDeitir1 = nullptr;
    QAction *mmSeciliurunleriFarkliCariyeaktar = nullptr;
    QAction *mnItemSepet_Excel = nullptr;
    QAction *mnItemSepet_Kopyala = nullptr;
    QPlainTextEdit *edtNot = nullptr;
    QGroupBox *rdoSevkiyatYeri = nullptr;
    QLineEdit *numBrutTutar = nullptr;
    QLineEdit *numIskonto = nullptr;
    QLineEdit *numAraToplam = nullptr;
    QLineEdit *numKDV = nullptr;
    QLineEdit *numGenelToplam = nullptr;
    QLineEdit *numSatirIskTutar = nullptr;
    QPushButton *btnHemenGonder = nullptr;
    QPushButton *btnHizliSiparis = nullptr;
    QPushButton *btnSepetSil = nullptr;

private:
    void build();
    void buildColumns();
    Db &db();
    void setTotal(QLineEdit *field, double value);
    void postPending();
    int currentKey() const;
    QString currentText(const QString &field) const;
    void shortcut(AcikSepetRehber kind);

    const ProgramSeams &m_seams;
    BasketModel m_model;
    QHash<int, int> m_pending; // inckeyno -> sp_onay
    bool m_reopening = false;
};
