// onlyof: A, B and both differences, A-B and B-A, pass by pass.
export { readSetPasses as read, recognisesSetPasses as recognises } from '../set-passes.js';
export const picture = 'venn';
export const shades = ['aMinusB', 'bMinusA'];
