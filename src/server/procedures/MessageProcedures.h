#pragma once

class ProcedureRegistry;

void registerMessageProcedures(ProcedureRegistry &registry);
