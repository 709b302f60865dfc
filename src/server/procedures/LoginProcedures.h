#pragma once

#include <QString>

class ProcedureRegistry;

// ap_LoginKontrol and ap_CariYetkiGetir.
void registerLoginProcedures(ProcedureRegistry &registry);

// The customer restriction line of a salesman: appended to lookups on the
// customer views so that he sees only his own customers.
QString salesmanRestrictionLine(const QString &salesmanCode);
