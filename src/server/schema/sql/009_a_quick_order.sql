-- Embedded server schema, step 9: OEM numbers looked up by number (the quick
-- order finds many typed codes at once).

CREATE INDEX IX_STOKOEM_OEM ON TB_STOKOEM (OEM_NO);
