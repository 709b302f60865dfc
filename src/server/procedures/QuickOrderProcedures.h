#pragma once

class ProcedureRegistry;

// ap_HizliSiparisBul: the products of many typed codes at once.
void registerQuickOrderProcedures(ProcedureRegistry &registry);
