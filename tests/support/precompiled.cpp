// The source of the targets that build the tests' precompiled headers
// (tests/CMakeLists.txt); the headers are all they are for.
