# DH_SANITIZE=address,undefined | thread: applied to every target of the build.
if(DH_SANITIZE)
  string(REPLACE "," ";" _dh_sans "${DH_SANITIZE}")
  foreach(_san IN LISTS _dh_sans)
    add_compile_options(-fsanitize=${_san})
    add_link_options(-fsanitize=${_san})
  endforeach()
  add_compile_options(-fno-omit-frame-pointer -fno-sanitize-recover=undefined)
endif()
