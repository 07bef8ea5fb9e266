# Sourced by the benchmark scripts: a generated demo profile, made once and kept in the build folder.
#   make_bench_profile <folder> <messages> <calls> <transfers>
make_bench_profile() {
    local folder="$1" messages="$2" calls="$3" transfers="$4"
    if [ -f "$folder/main.db" ]; then
        return
    fi
    echo "Generating a profile of $messages messages, $calls calls and $transfers transfers in $folder"
    rm -rf "$folder"
    mkdir -p "$folder"
    python3 "$(dirname "${BASH_SOURCE[0]}")/make-demo-profile.py" --out "$folder" --messages "$messages" \
        --calls "$calls" --transfers "$transfers"
}
