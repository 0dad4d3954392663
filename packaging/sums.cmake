# Run by CPack after each native package: the web edition's archive, where a
# built site was found, then SHA256SUMS over every package of this version in
# the folder (the Windows zip was made there during the build).
set(dir ${CPACK_OUTPUT_FILE_PREFIX})
set(version ${CPACK_PACKAGE_VERSION})

set(top ${CPACK_PACKAGE_NAME}-${version}-web)
if(CPACK_RELEASE_WEB_SITE_DIR AND EXISTS ${CPACK_RELEASE_WEB_SITE_DIR}/index.html)
  # One top folder, sorted names, the commit's date, no owner: the same bytes
  # from every build of one commit.
  get_filename_component(parent ${CPACK_RELEASE_WEB_SITE_DIR} DIRECTORY)
  get_filename_component(site ${CPACK_RELEASE_WEB_SITE_DIR} NAME)
  execute_process(
    COMMAND tar --format=gnu --sort=name --mtime=@$ENV{SOURCE_DATE_EPOCH} --owner=0 --group=0
      --numeric-owner --mode=u+rw,go=rX,go-w --transform=s,^${site},${top}, -C ${parent} -cf - ${site}
    COMMAND gzip -n -9
    OUTPUT_FILE ${dir}/${top}.tar.gz
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Could not archive the web edition from ${CPACK_RELEASE_WEB_SITE_DIR}")
  endif()
else()
  # An archive left from an earlier build is not this release's.
  file(REMOVE ${dir}/${top}.tar.gz)
  if(CPACK_RELEASE_WEB_SITE_DIR)
    message(STATUS "No web edition archived: ${CPACK_RELEASE_WEB_SITE_DIR} holds no built site")
  endif()
endif()

# The package CPack has just made is still in its working folder
# (CPACK_PACKAGE_FILES): it reaches the folder only after this script.
file(GLOB packages ${dir}/${CPACK_PACKAGE_NAME}-${version}-* ${dir}/${CPACK_PACKAGE_NAME}_${version}_*)
set(names "")
foreach(package ${packages} ${CPACK_PACKAGE_FILES})
  get_filename_component(name ${package} NAME)
  set(path_of_${name} ${package})
  list(APPEND names ${name})
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
set(sums "")
foreach(name ${names})
  file(SHA256 ${path_of_${name}} hash)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${dir}/SHA256SUMS "${sums}")
