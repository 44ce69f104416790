-- The return appointments stored for the admission ?1, in the order they were
-- entered (by their time, which a save stamps apart in the grid's order), in
-- the columns of the appointment grid: doctor, specialization, clinic, date,
-- remarks, then the doctor's and the specialization's codes.
SELECT "Doctor", "Specialization", "Clinic", "AppointmentDate", "Remarks", "DoctorID", "SpecializationID"
FROM "STATION.tbNurseDischargeReturnAppointment"
WHERE "Idnum" = ?1
ORDER BY "Transdate", "RowID";
