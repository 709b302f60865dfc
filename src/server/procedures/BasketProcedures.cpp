#include "server/procedures/BasketProcedures.h"

#include "server/Procedures.h"

void registerBasketProcedures(ProcedureRegistry &registry)
{
    Q_UNUSED(registry);
}
