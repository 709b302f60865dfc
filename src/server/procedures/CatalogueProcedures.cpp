#include "server/procedures/CatalogueProcedures.h"

#include "server/Procedures.h"

void registerCatalogueProcedures(ProcedureRegistry &registry)
{
    Q_UNUSED(registry);
}
