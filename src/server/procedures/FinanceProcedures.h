#pragma once

class ProcedureRegistry;

// Collections, visits, card payments and the salesman's reports.
void registerFinanceProcedures(ProcedureRegistry &registry);
