// The game's library (filled in as the game grows).
