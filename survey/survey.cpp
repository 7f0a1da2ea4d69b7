// The survey program's library (filled in as the program grows).
