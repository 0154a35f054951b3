// Starts the player once the page's body exists.
"use strict";
ztk.start();
