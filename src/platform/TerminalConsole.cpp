// The terminal console (ncursesw) comes here.
