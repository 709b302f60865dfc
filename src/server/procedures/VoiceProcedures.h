#pragma once

class ProcedureRegistry;

// Banners, footer, scrolling texts, the second periodic message and the
// salesman notices.
void registerVoiceProcedures(ProcedureRegistry &registry);
