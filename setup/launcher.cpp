// The launcher (filled in by its own work).
