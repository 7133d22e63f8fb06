#!/bin/sh
# Checks that the source folders keep to the layers their READMEs state:
# every folder-qualified include in src/<folder> names the folder itself or one
# its README lists under "Folders it may include:", no folder's CMakeLists
# reaches into another folder, and the instrument side includes no Qt header.
# Usage: check-layout.sh <project root>
set -eu
root=${1:-.}
status=0

for dir in "$root"/src/*/; do
  folder=$(basename "$dir")
  readme="$dir/README.md"
  if [ ! -f "$readme" ]; then
    echo "src/$folder: no README.md"; status=1; continue
  fi
  # The line and its continuation up to the next blank line.
  allowed=$(awk '/^Folders it may include:/ {on=1} on && /^$/ {exit} on {print}' "$readme" |
            grep -o '`[a-z0-9_]*`' | tr -d '`' | tr '\n' ' ')
  if ! grep -q '^Folders it may include:' "$readme"; then
    echo "src/$folder/README.md: no \"Folders it may include:\" line"; status=1
  fi
  for file in "$dir"*.h "$dir"*.cpp; do
    [ -f "$file" ] || continue
    for used in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z0-9_]*\)\/.*/\1/p' "$file" | sort -u); do
      [ "$used" = "$folder" ] && continue
      case " $allowed " in
        *" $used "*) ;;
        *) echo "${file#"$root"/}: includes $used/, which src/$folder/README.md does not allow"; status=1 ;;
      esac
    done
    if grep -q '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]*"' "$file"; then
      echo "${file#"$root"/}: an include without its folder"; status=1
    fi
  done
  if grep -n '\.\./' "$dir/CMakeLists.txt" >/dev/null 2>&1; then
    echo "src/$folder/CMakeLists.txt: reaches into another folder with ../"; status=1
  fi
done

for folder in link dialogue; do
  if grep -ln '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$root/src/$folder"/* 2>/dev/null; then
    echo "src/$folder: the instrument side includes a Qt header"; status=1
  fi
done

[ $status -eq 0 ] && echo "layout: every include keeps to its layer"
exit $status
