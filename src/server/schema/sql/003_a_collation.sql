-- Embedded server schema, step 3: the collation NOCASE_TR orders and compares
-- as Turkish_CI_AS (ı/I and i/İ two letters, â after a, accents counted), so
-- the indexes a file built in the earlier order are built again.
REINDEX NOCASE_TR;
