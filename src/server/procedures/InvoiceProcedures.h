#pragma once

class ProcedureRegistry;

// ap_eBelgeBilgi (the electronic form of a document).
void registerInvoiceProcedures(ProcedureRegistry &registry);
