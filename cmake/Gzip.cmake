# cmake -DIN=file -DOUT=file.gz -P Gzip.cmake: compresses as Debian wants its documents
# and manual pages (best compression, no name or time stamp, so rebuilds are identical).
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND gzip -9n -c "${IN}" OUTPUT_FILE "${OUT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip ${IN}: ${rc}")
endif()
