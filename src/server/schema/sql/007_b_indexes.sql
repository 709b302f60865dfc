-- Embedded server schema, step 7: account movements by customer and date carry
-- their amounts and due date, so balances, totals and aging read the index alone.
CREATE INDEX IF NOT EXISTS IX_CAHAR_CARI_TUTAR ON tblcahar (CARI_KOD, TARIH, BORC, ALACAK, VADE_TARIHI);
