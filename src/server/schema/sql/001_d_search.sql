-- Embedded server schema, step 1: quick-search index.
--
-- TB_STOKARAMA is an FTS5 trigram index over the product master; its rowid is
-- TB_STOKSABIT.STOK_ID. Columns (filled by SearchIndex, src/server/schema):
--   KODLAR  stock code, manufacturer code and OEM numbers of the product, each
--           through SearchIndex::normalizeCode (letters and digits only,
--           Turkish letters folded to ASCII, upper case), separated by blanks;
--   ADI     product name through SearchIndex::normalizeText (Turkish letters
--           folded to ASCII, upper case, runs of blanks collapsed).
-- A substring search normalises the typed text the same way and matches it
-- with MATCH (3 or more characters, e.g. KODLAR MATCH '"0986494"') or LIKE
-- ('%abc%'), then joins TB_STOKSABIT ON STOK_ID = TB_STOKARAMA.rowid.
-- The index is not kept up to date by triggers: code that changes a product's
-- codes, name or OEM numbers calls SearchIndex::update.

CREATE VIRTUAL TABLE TB_STOKARAMA USING fts5(KODLAR, ADI, tokenize = 'trigram', columnsize = 0);
