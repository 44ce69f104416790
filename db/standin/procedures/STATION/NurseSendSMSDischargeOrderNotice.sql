-- Queues the text message that tells Dr. ?1 of the discharge order of the
-- patient ?2 (as the nurse's form heads it, " Patient : " and the name),
-- admission ?3, at the cellphone ?4, sent by the nurse ?5. The hospital's
-- message gateway sends the queued rows.
INSERT INTO "STATION.tbNurseSMSOutbox" ("IDNum", "DoctorName", "Patient", "CellphoneNo", "Message", "UserID", "Transdate", "Status")
VALUES (?3, ?1, ?2, ?4,
        'Good day Dr. ' || trim(?1) || '. A discharge order has been issued for '
            || trim(replace(?2, 'Patient :', '')) || ' (Adm. # ' || trim(?3) || '). Thank you.',
        ?5, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), 'P');
