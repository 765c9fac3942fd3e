// Translation unit that carries the shared precompiled header of a test folder.
