/*
 * Declares the hook that adds the basket procedures to a registry.
 */
#pragma once

class ProcedureRegistry;

void registerBasketProcedures(ProcedureRegistry &registry);
