# Writes INPUT as a C++ raw string literal into OUTPUT.
file(READ ${INPUT} TEXT)
string(FIND "${TEXT}" ")SATZTEXT\"" CLASH)
if(NOT CLASH EQUAL -1)
    message(FATAL_ERROR "${INPUT} contains the raw-string delimiter")
endif()
file(WRITE ${OUTPUT} "// Generated from exercises.txt; do not edit.\nextern const char kExercisesText[];\nconst char kExercisesText[] = R\"SATZTEXT(${TEXT})SATZTEXT\";\n")
