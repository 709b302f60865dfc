/*
 * Gives the process one SessionState, created on first use as a function-local static. The
 * accessors for the session objects return references and throw SessionObjectMissing while the
 * matching pointer is null.
 */
#include "core/Session.h"

#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "core/TStokBilgi.h"

SessionState &sessionState()
{
    static SessionState s;
    return s;
}

SessionView &sessionView()
{
    return sessionState().Screen;
}

namespace {

template <typename T> T &required(T *object, const char *name)
{
    // The message names the accessor, for example "Properties() used while no session object
    // exists".
    if (!object)
        throw SessionObjectMissing(std::string(name) + "() used while no session object exists");
    return *object;
}

} // namespace

TProperties &Properties()
{
    return required(sessionState().Properties, "Properties");
}

TProgramUser &ProgramUser()
{
    return required(sessionState().ProgramUser, "ProgramUser");
}

TStokBilgi &StokBilgi()
{
    return required(sessionState().StokBilgi, "StokBilgi");
}
