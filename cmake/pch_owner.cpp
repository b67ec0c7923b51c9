// Owns a shared precompiled header; has no code of its own.
