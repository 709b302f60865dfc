/*
 * Shows the outcome of one return request. Showing the tab registers a request, builds its address
 * and asks the prompter to open it in a browser. The labels then report the number, whether a
 * browser took the page, and the address to copy when one did not. m_no, m_opened and m_url are
 * reset together on session start, on customer change and on each showing, and showState redraws
 * from them after every change.
 */
#include "finance/ReturnsPage.h"

#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "finance/PosStandIn.h"
#include "finance/Returns.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

// The page inserts itself into TabIade's layout, first creating a margin-free vertical layout
// there if the tab has none, so TabIade must not be null.
ReturnsPage::ReturnsPage(std::function<Db &()> db, QWidget *TabIade) : QWidget(TabIade), m_db(std::move(db))
{
    setObjectName(QStringLiteral("pnlIade"));
    lblIade = new QLabel(this);
    lblIade->setObjectName(QStringLiteral("lblIade"));
    QFont big = lblIade->font();
    // The title font is 1.3 times the default and bold, so a 9pt font becomes 11.7pt.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    lblIade->setFont(big);
    lblIadeNo = new QLabel(this);
    lblIadeNo->setObjectName(QStringLiteral("lblIadeNo"));
    lblIadeNo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnIadeTekrar = new QPushButton(QStringLiteral("Sayfayı Tekrar Aç"), this);
    btnIadeTekrar->setObjectName(QStringLiteral("btnIadeTekrar"));
    btnIadeTekrar->setMinimumWidth(btnIadeTekrar->sizeHint().width() + 24);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(24, 24, 24, 24);
    l->addWidget(lblIade);
    l->addWidget(lblIadeNo);
    auto *row = new QHBoxLayout;
    row->addWidget(btnIadeTekrar);
    row->addStretch();
    l->addLayout(row);
    l->addStretch();
    if (!TabIade->layout()) {
        auto *outer = new QVBoxLayout(TabIade);
        outer->setContentsMargins(0, 0, 0, 0);
    }
    TabIade->layout()->addWidget(this);
    connect(btnIadeTekrar, &QPushButton::clicked, this, &ReturnsPage::btnIadeTekrarClick);
    // The page starts with empty labels and the reopen button hidden, because m_no is 0.
    showState();
}

void ReturnsPage::sessionStarted()
{
    const TProperties *p = sessionState().Properties;
    // The demo's returns page is served by the program itself.
    if (p && p->IadeAktif && !m_standIn && m_db().backendName() == u"embedded")
        m_standIn = PosStandIn::serveFor(Properties().IadeUrl, this);
    m_no = 0;
    m_opened = false;
    m_url.clear();
    showState();
}

void ReturnsPage::customerChanged()
{
    m_no = 0;
    m_opened = false;
    m_url.clear();
    showState();
}

void ReturnsPage::TabIadeShow()
{
    const TProperties *p = sessionState().Properties;
    const TProgramUser *u = sessionState().ProgramUser;
    // Without properties or a user, or with returns disabled, the page keeps whatever state the
    // previous showing left.
    if (!p || !u || !p->IadeAktif)
        return;
    // Clearing comes before any check, so a failed showing never displays an earlier request's
    // number or address.
    m_no = 0;
    m_opened = false;
    m_url.clear();
    showState();
    // A request is registered only when there is a page to take it.
    if (Returns::entryUrl(p->IadeUrl, 1).isEmpty()) {
        ShowMessageDialog(QStringLiteral("İade sayfası adresi tanımlı değil."), MessageKind::Warning);
        return;
    }
    const int no = Returns::registerRequest(m_db(), Returns::requestFor(*u));
    // A zero or negative number means the server made no request, and the cleared state stays on
    // screen.
    if (no <= 0) {
        ShowMessageDialog(QStringLiteral("İade isteği kaydedilemedi."), MessageKind::Warning);
        return;
    }
    m_no = no;
    m_url = Returns::entryUrl(p->IadeUrl, no);
    // The result of openUrl decides which text showState displays. The address is kept either way
    // so the button can retry.
    m_opened = prompter().openUrl(m_url);
    showState();
}

void ReturnsPage::btnIadeTekrarClick()
{
    // Before a request is registered there is nothing to reopen; the button is hidden then anyway.
    if (m_url.isEmpty())
        return;
    m_opened = prompter().openUrl(m_url);
    showState();
}

void ReturnsPage::showState()
{
    const bool registered = m_no > 0;
    // The page says it opened only when a browser took it; otherwise the
    // address stays here to copy.
    QString state, number;
    // Before registration both labels are empty and the button is hidden. After it, a failed open
    // adds the address on a second line for copying.
    if (registered) {
        state = m_opened ? QStringLiteral("İade giriş sayfası tarayıcıda açıldı.")
                         : QStringLiteral("İade giriş sayfası tarayıcıda açılamadı.");
        number = QStringLiteral("İade giriş no: %1").arg(m_no);
        if (!m_opened)
            number += QStringLiteral("\nAdres: ") + m_url.toString();
    }
    lblIade->setText(state);
    lblIadeNo->setText(number);
    btnIadeTekrar->setVisible(registered);
}
