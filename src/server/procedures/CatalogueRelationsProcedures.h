#pragma once

class ProcedureRegistry;

// Equivalents list, stock movements and the ready-made product lists.
void registerCatalogueRelationsProcedures(ProcedureRegistry &registry);
