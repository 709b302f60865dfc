#pragma once

class ProcedureRegistry;

// The BA/BS form totals and the return requests.
void registerBabsProcedures(ProcedureRegistry &registry);
