# Run by cpack between laying the package out in its staging folder and packing it
# (CPACK_PRE_BUILD_SCRIPTS in package.cmake): every folder of the package is rwxr-xr-x,
# whatever the umask of whoever builds it (a folder cmake makes takes the umask).
file(CHMOD_RECURSE ${CPACK_TEMPORARY_INSTALL_DIRECTORY} DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
