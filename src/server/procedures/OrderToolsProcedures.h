#pragma once

class ProcedureRegistry;

// ap_PlsIrsaliye (a salesman's delivery notes).
void registerOrderToolsProcedures(ProcedureRegistry &registry);
