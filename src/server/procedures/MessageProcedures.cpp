#include "server/procedures/MessageProcedures.h"

#include "server/Procedures.h"

void registerMessageProcedures(ProcedureRegistry &registry)
{
    Q_UNUSED(registry);
}
