/*
 * Declares the hook that adds the catalogue procedures to a registry.
 */
#pragma once

class ProcedureRegistry;

void registerCatalogueProcedures(ProcedureRegistry &registry);
