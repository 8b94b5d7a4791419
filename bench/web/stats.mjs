// The median and spread of a set of runs, and their Markdown form.
export function Median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// "median (min–max)" with `digits` decimals.
export function MedianAndSpread(values, digits = 1) {
  const f = (v) => v.toFixed(digits);
  return `${f(Median(values))} (${f(Math.min(...values))}–${f(Math.max(...values))})`;
}
