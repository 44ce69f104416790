-- The return appointments stored for the admission ?1, in the order they were
-- written, in the columns of the appointment grid: doctor, specialization,
-- clinic, date, remarks, then the doctor's and the specialization's codes.
SELECT "Doctor", "Specialization", "Clinic", "AppointmentDate", "Remarks", "DoctorID", "SpecializationID"
FROM "STATION.tbNurseDischargeReturnAppointment"
WHERE "Idnum" = ?1
ORDER BY "RowID";
