# Warnings on for our own targets.
function(tavrix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
