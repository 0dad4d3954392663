# Run by CPack after each native package: the web edition's archive, where the
# release builds one (with a page of downloads of the other packages), then
# SHA256SUMS over every package of this version in the folder (the Windows zip
# and the one-file web page were put there during the build).
set(dir ${CPACK_OUTPUT_FILE_PREFIX})
set(version ${CPACK_PACKAGE_VERSION})

set(top ${CPACK_PACKAGE_NAME}-${version}-web)

# The packages of this version so far. The package CPack has just made is
# still in its working folder (CPACK_PACKAGE_FILES): it reaches the folder
# only after this script.
function(list_packages)
  file(GLOB packages ${dir}/${CPACK_PACKAGE_NAME}-${version}-* ${dir}/${CPACK_PACKAGE_NAME}_${version}_*)
  set(names "")
  foreach(package ${packages} ${CPACK_PACKAGE_FILES})
    get_filename_component(name ${package} NAME)
    set(path_of_${name} ${package} PARENT_SCOPE)
    list(APPEND names ${name})
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(SORT names)
  set(names ${names} PARENT_SCOPE)
endfunction()

if(CPACK_WEB_BUILD_SITE_DIR)
  # The released site: the built one, and a page of downloads of the other
  # packages, with their sizes and sums.
  set(released ${CPACK_RELEASED_SITE_DIR})
  file(REMOVE_RECURSE ${released})
  file(COPY ${CPACK_WEB_BUILD_SITE_DIR}/ DESTINATION ${released})
  # The compressed copies of the built site's files are known already.
  if(EXISTS ${CPACK_WEB_BUILD_SITE_DIR}-compressed)
    file(COPY ${CPACK_WEB_BUILD_SITE_DIR}-compressed/ DESTINATION ${released}-compressed)
  endif()
  file(REMOVE ${dir}/${top}.tar.gz)
  list_packages()
  # Every file of the release is offered: those made so far, and the two made
  # after the page (the archive that holds it, and the sums over them all).
  set(arguments "")
  foreach(name ${names})
    list(APPEND arguments --package ${path_of_${name}})
  endforeach()
  list(APPEND arguments --later ${top}.tar.gz --later SHA256SUMS)
  execute_process(
    COMMAND ${CPACK_RELEASE_NODE} ${CPACK_RELEASE_DOWNLOADS_SCRIPT} --site ${released}
      --version ${version} ${arguments}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Could not add the downloads page to the web edition in ${released}")
  endif()
  # One top folder, sorted names, the commit's date, no owner: the same bytes
  # from every build of one commit.
  get_filename_component(parent ${released} DIRECTORY)
  get_filename_component(site ${released} NAME)
  execute_process(
    COMMAND tar --format=gnu --sort=name --mtime=@$ENV{SOURCE_DATE_EPOCH} --owner=0 --group=0
      --numeric-owner --mode=u+rw,go=rX,go-w --transform=s,^${site},${top}, -C ${parent} -cf - ${site}
    COMMAND gzip -n -9
    OUTPUT_FILE ${dir}/${top}.tar.gz
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Could not archive the web edition from ${released}")
  endif()
else()
  # An archive left from an earlier build is not this release's.
  file(REMOVE ${dir}/${top}.tar.gz)
endif()

list_packages()
set(sums "")
foreach(name ${names})
  file(SHA256 ${path_of_${name}} hash)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${dir}/SHA256SUMS "${sums}")
