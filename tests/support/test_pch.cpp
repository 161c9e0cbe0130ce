// Compiles the test programs' shared precompiled header (GoogleTest and a
// few standard headers); nothing of its own.
