# Sourced by the benchmark scripts: timing a command and summing up the rounds.
#   ms_of <command ...>   the milliseconds the command takes, its output dropped, its failure ignored
#   median < numbers      the median of one number per line (the mean of the middle two when even)
#   ratio <a> <b>         a / b with two decimals (0 when b is 0)
ms_of() {
    local start end
    start=$(date +%s%N)
    "$@" </dev/null >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : int((a[NR/2]+a[NR/2+1])/2)}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }
