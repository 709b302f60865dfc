/*
 * Builds the key help dialog: two read-only, two-column lists made from generalKeys and
 * salesmanKeys, placed side by side in a "Kısa Yollar" group. The salesman list is shown only in a
 * salesman session. The dialog width is fixed to NarrowWidth or WideWidth. Both lists get one
 * fixed height computed from the general list's row count, and the dialog height is then fixed to
 * the resulting size hint.
 */
#include "widgets/TfrmTusBilgi.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Makes a list nobody can select in, edit or focus. Each row shows a key in bold in column 0,
// fixed at keyWidth pixels, and its meaning in a column that stretches over the rest.
QTreeWidget *makeList(const char *name, const QList<QPair<QString, QString>> &rows, int keyWidth, QWidget *parent)
{
    auto *l = new QTreeWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->setColumnCount(2);
    l->setHeaderHidden(true);
    // Rows are flat, so the branch indent is dropped.
    l->setRootIsDecorated(false);
    l->setSelectionMode(QAbstractItemView::NoSelection);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setFocusPolicy(Qt::NoFocus);
    l->setAlternatingRowColors(true);
    l->setUniformRowHeights(true);
    // The stretched last column takes up the width, so no horizontal scrolling is needed.
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont bold = l->font();
    bold.setBold(true);
    for (const auto &[key, meaning] : rows) {
        auto *item = new QTreeWidgetItem(l, {key, meaning});
        item->setFont(0, bold);
    }
    l->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    l->header()->resizeSection(0, keyWidth);
    l->header()->setStretchLastSection(true);
    return l;
}

} // namespace

// The order here is the display order of the rows.
QList<QPair<QString, QString>> TfrmTusBilgi::generalKeys()
{
    return {
        {QStringLiteral("Enter"), QStringLiteral("Bul")},
        {QStringLiteral("F3"), QStringLiteral("Temizle")},
        {QStringLiteral("F12"), QStringLiteral("İskonto Ekranı")},
        {QStringLiteral("Ctrl + F"), QStringLiteral("Hızlı Arama")},
        {QStringLiteral("Ctrl + S"), QStringLiteral("Sepet")},
        {QStringLiteral("Ctrl + R"), QStringLiteral("Resim")},
        {QStringLiteral("Ctrl + H"), QStringLiteral("Hesap Makinası")},
        {QStringLiteral("Ctrl + D"), QStringLiteral("Muadil Stoklar")},
        {QStringLiteral("F11"), QStringLiteral("Banner Ekranı")},
    };
}

QList<QPair<QString, QString>> TfrmTusBilgi::salesmanKeys()
{
    return {
        {QStringLiteral("Ctrl + M"), QStringLiteral("Plasiyer Açık Sepet Rehberi")},
        {QStringLiteral("Ctrl + N"), QStringLiteral("Tüm Plasiyer Açık Sepet Rehberi")},
        {QStringLiteral("Ctrl + B"), QStringLiteral("Müşteri Açık Sepet Rehberi")},
        {QStringLiteral("Ctrl + 1"), QStringLiteral("Müşteri Değiştirme Rehberi")},
        {QStringLiteral("Ctrl + X"), QStringLiteral("Müşteri Bilgileri")},
    };
}

TfrmTusBilgi::TfrmTusBilgi(bool salesmanSession, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmTusBilgi"));
    setWindowTitle(QStringLiteral("Tuş Bilgisi"));

    auto *grpKisaYollar = new QGroupBox(QStringLiteral("Kısa Yollar"), this);
    grpKisaYollar->setObjectName(QStringLiteral("grpKisaYollar"));

    // Both lists use a 62-pixel key column.
    lstGenel = makeList("lstGenel", generalKeys(), 62, grpKisaYollar);
    lstPlasiyer = makeList("lstPlasiyer", salesmanKeys(), 62, grpKisaYollar);
    // A hidden widget takes no space in the layout, so in a non-salesman session the general list
    // alone fills the narrow dialog.
    lstPlasiyer->setVisible(salesmanSession);

    auto *lists = new QHBoxLayout(grpKisaYollar);
    lists->setContentsMargins(6, 6, 6, 6);
    lists->addWidget(lstGenel, 0);
    // Stretch 1 gives all extra width to the salesman list; the general list has a fixed width.
    lists->addWidget(lstPlasiyer, 1);
    // 235 minus the root margins (2x8), the group layout margins (2x6) and 2 gives 205 pixels.
    lstGenel->setFixedWidth(NarrowWidth - 2 * 8 - 2 * 6 - 2);

    auto *btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setDefault(true);
    btnTamam->setMinimumWidth(88);
    connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addWidget(grpKisaYollar, 1);
    root->addWidget(btnTamam, 0, Qt::AlignHCenter);

    // Tall enough for the longer list without scrolling, no taller.
    const int rowHeight = qMax(lstGenel->sizeHintForRow(0), fontMetrics().height() + 2);
    // Uses the general list's 9 rows, against the salesman list's 5. For example, 20-pixel rows
    // and a 1-pixel frame give 9x20+2+6 = 188.
    const int listHeight = int(generalKeys().size()) * rowHeight + 2 * lstGenel->frameWidth() + 6;
    lstGenel->setFixedHeight(listHeight);
    lstPlasiyer->setFixedHeight(listHeight);
    setFixedWidth(salesmanSession ? WideWidth : NarrowWidth);
    // The height is fixed last, so the size hint already reflects the fixed widths and list
    // heights.
    setFixedHeight(sizeHint().height());
}
