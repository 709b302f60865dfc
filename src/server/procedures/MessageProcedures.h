#pragma once

class ProcedureRegistry;

// ap_GetMessage: the server message due for a user and terminal.
void registerMessageProcedures(ProcedureRegistry &registry);
