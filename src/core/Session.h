#pragma once

#include "core/SessionView.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <stdexcept>

class TProgramUser;
class TProperties;
class TStokBilgi;

// How the server settings shape views that are built by other parts of the
// program (grids, menus of screens that may not exist yet when the settings
// are read). Read by those views when they are built.
struct ServerViewSettings
{
    // KATALOG_GORUNUM: the search grid starts in catalogue view.
    bool KatalogGorunum = false;
    // The search procedure: "ap_Liste" (list view) or "ap_ListeNew" (catalogue view).
    QString SearchProcName = QStringLiteral("ap_Liste");
    // Catalogue view: the picture column grdAramaViewResim is bound to this
    // field, drawn through this image repository item with this width.
    QString ResimFieldName;
    QString ResimRepositoryItem;
    int ResimWidth = 0;
    // btnGorunum caption and tag (1: catalogue view on).
    QString GorunumCaption = QStringLiteral("Katalog Görünüm");
    int GorunumTag = 0;
    // Colours ($BBGGRR) of the row-highlight styles StyleRenk1 / StyleRenk2;
    // empty: the style's default colour.
    std::optional<int> Renk1;
    std::optional<int> Renk2;
};

// Process-wide state of the running program.
struct SessionState
{
    // A user is logged in and the session is usable.
    bool SessionActive = false;
    // The user logged in with the initial password: the password change is compulsory.
    bool FirstPasswordChangeDue = false;
    // The program is the active application.
    bool AppActive = false;
    // Wave played by the order and payment alerts (sales-support users only).
    QByteArray NotifySound;
    // The session objects, owned by the main window from its creation to its
    // close; null outside that time. Read them through Properties(),
    // ProgramUser() and StokBilgi().
    TProperties *Properties = nullptr;
    TProgramUser *ProgramUser = nullptr;
    TStokBilgi *StokBilgi = nullptr;
    ServerViewSettings View;
    // Captions, flags and dates the session decided, by object name.
    SessionView Screen;
};

SessionState &sessionState();
// The session's screen decisions (sessionState().Screen).
SessionView &sessionView();

// The session objects. Each raises SessionObjectMissing when used while it
// does not exist (before the main window is created or after it closed).
TProperties &Properties();
TProgramUser &ProgramUser();
TStokBilgi &StokBilgi();

class SessionObjectMissing : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};
