#pragma once

class ProcedureRegistry;

// ap_SiparisDetayKalem (lines of a waiting order) and ap_GetPlasiyer (salesmen).
void registerOrderDetailProcedures(ProcedureRegistry &registry);
