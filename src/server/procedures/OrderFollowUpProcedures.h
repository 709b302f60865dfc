/*
 * Declares the hook that adds the order follow-up procedures to a registry.
 */
#pragma once

class ProcedureRegistry;

void registerOrderFollowUpProcedures(ProcedureRegistry &registry);
