# Warnings for the project's own targets; engine headers come in as system includes.
function(tarn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
