// The game's drawing layer (filled in as the game grows).
